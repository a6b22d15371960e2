/*
 * Makes test keys and certificates by running openssl in the caller's folder. Two self-signed
 * authorities come first, then the server's key and request, which the first authority signs. The
 * extension file is written beforehand because the signing step reads it.
 */
#include "support/certificates.h"

#include <fstream>

#include "support/process.h"

namespace testsupport {

bool MakeTestCertificates(const std::string& folder, const std::string& commonName,
                          const std::string& subjectAltNames) {
    const std::string request = "openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes";
    const std::string ca = request +
                           " -x509 -days 2 -addext basicConstraints=critical,CA:TRUE"
                           " -addext keyUsage=critical,keyCertSign,cRLSign";
    const std::string commands[] = {
        ca + " -keyout ca.key -out ca.pem -subj /CN=Test-CA",
        ca + " -keyout other-ca.key -out other-ca.pem -subj /CN=Other-CA",
        request + " -keyout server.key -out server.csr -subj /CN=" + commonName,
        "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -set_serial 2 -days 2 "
        "-extfile server.ext -out server.pem",
    };
    std::ofstream(folder + "/server.ext")
        << "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\nsubjectAltName="
        << subjectAltNames << "\n";
    bool made = true;
    for (const std::string& command : commands) {
        // After a failure the && skips the remaining commands. Output is appended, so openssl.out
        // keeps the messages of each command that ran.
        made = made && Shell("cd " + folder + " && " + command + " >>openssl.out 2>&1");
    }
    return made;
}

}  // namespace testsupport
