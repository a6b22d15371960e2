// Certificates for the tests' TLS servers, made with openssl in a folder of the test's own:
// ca.pem (with ca.key) signs server.pem (with server.key) for the names and addresses given;
// other-ca.pem signs nothing, for a trust store that must refuse the server.
#pragma once

#include <string>

namespace testsupport {

// subjectAltNames: as openssl writes them, "DNS:securehost,IP:127.0.0.1".
bool MakeTestCertificates(const std::string& folder, const std::string& commonName,
                          const std::string& subjectAltNames);

}  // namespace testsupport
