// CHttpResponse: an HTTP/1.1 response read whole from a byte span (the client asks with
// "Connection: close", so the response ends where the connection does). The status line, the
// headers a client of a JSON service needs (Location, Content-Type) and the body, unframed from
// Content-Length or the chunked transfer coding, or up to the end when neither is given.
// Nothing is read past the span's end; a response that breaks the framing is malformed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct CHttpResponse {
    int status = 0;      // 200, 301, 404, ...
    std::string reason;  // "OK", "Not Found", ...
    std::string location;
    std::string contentType;
    std::string body;
};

// The response, or nothing when the bytes are no complete HTTP response.
std::optional<CHttpResponse> ReadHttpResponse(std::span<const std::uint8_t> bytes);
