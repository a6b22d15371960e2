#!/usr/bin/python3
"""An RDAP service over HTTPS for the tests: a domain, an IP network, an autonomous system and an
entity, a redirect to a second name of the server, a redirect that loops, and 404 with an error
object for everything else. Each answer waits a little, as a distant server does; the autonomous
system's answer uses the chunked transfer coding. Usage: rdap_server.py ADDRESS PORT CERT KEY"""
import http.server
import json
import ssl
import sys
import time

DOMAIN = {
    "objectClassName": "domain", "handle": "D1-TEST", "ldhName": "EXAMPLE.TEST",
    "status": ["active"],
    "events": [{"eventAction": "registration", "eventDate": "2020-01-02T03:04:05Z"}],
    "entities": [{"objectClassName": "entity", "handle": "R1-REG", "roles": ["registrar"],
                  "vcardArray": ["vcard", [["version", {}, "text", "4.0"],
                                           ["fn", {}, "text", "Example Registrar"]]]}],
    "nameservers": [{"objectClassName": "nameserver", "ldhName": "NS1.EXAMPLE.TEST"}],
}
NETWORK = {"objectClassName": "ip network", "handle": "NET-192-0-2-0-1",
           "startAddress": "192.0.2.0", "endAddress": "192.0.2.255", "name": "TEST-NET-1",
           "type": "ASSIGNMENT"}
NETWORK6 = {"objectClassName": "ip network", "handle": "NET6-2001-DB8-1",
            "startAddress": "2001:db8::", "endAddress": "2001:db8:ffff:ffff:ffff:ffff:ffff:ffff",
            "name": "DOC-NET-6"}
AUTNUM = {"objectClassName": "autnum", "handle": "AS64500", "startAutnum": 64500,
          "endAutnum": 64500, "name": "EXAMPLE-AS"}
ENTITY = {"objectClassName": "entity", "handle": "EXAMPLE-REG", "roles": ["registrant"],
          "vcardArray": ["vcard", [["version", {}, "text", "4.0"], ["fn", {}, "text", "Alice"]]]}
OBJECTS = {"/domain/example.test": DOMAIN, "/ip/192.0.2.0/24": NETWORK,
           "/ip/192.0.2.7": NETWORK, "/ip/2001:db8::1": NETWORK6, "/autnum/64500": AUTNUM,
           "/entity/EXAMPLE-REG": ENTITY}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        sys.stderr.write("%s %s\n" % (self.headers.get("Host"), format % args))

    def answer(self, status, body, chunked=False, location=None):
        data = json.dumps(body).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/rdap+json")
        if location:
            self.send_header("Location", location)
        if chunked:
            self.send_header("Transfer-Encoding", "chunked")
        else:
            self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.end_headers()
        if chunked:
            for at in range(0, len(data), 7):
                part = data[at:at + 7]
                self.wfile.write(b"%x\r\n%s\r\n" % (len(part), part))
            self.wfile.write(b"0\r\n\r\n")
        else:
            self.wfile.write(data)
        self.close_connection = True

    def do_GET(self):
        time.sleep(0.03)
        path = self.path
        if path == "/domain/moved.test":
            return self.answer(301, {}, location="https://rdap2.test:%d/domain/example.test"
                               % self.server.server_address[1])
        if path == "/domain/loop.test":
            return self.answer(302, {}, location="/domain/loop.test")
        if path in OBJECTS:
            return self.answer(200, OBJECTS[path], chunked=path.startswith("/autnum"))
        self.answer(404, {"errorCode": 404, "title": "Not Found"})


class Server(http.server.ThreadingHTTPServer):
    address_family = __import__("socket").AF_INET


def main():
    address, port, cert, key = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
    server = Server((address, port), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
