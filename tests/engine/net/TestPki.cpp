/*
 * Builds a small certificate chain in memory with OpenSSL and writes it out as PEM files. The
 * constructor makes a fresh folder, then two self-signed CAs and a server certificate signed by
 * the first, each with its own key. The CA keys are never written and are gone when the
 * constructor returns. A failed check throws std::runtime_error, which ends the setup.
 */
#include "TestPki.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

struct KeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertDeleter {
  void operator()(X509* cert) const { X509_free(cert); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using Cert = std::unique_ptr<X509, CertDeleter>;

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificates: ") + what);
}

void AddExtension(X509* cert, X509V3_CTX& ctx, int nid, const char* value) {
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  Check(ext != nullptr, value);
  Check(X509_add_ext(cert, ext, -1) == 1, value);
  X509_EXTENSION_free(ext);
}

// Self-signed when `issuer` is null.
Cert MakeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey) {
  // Counts on across calls, so the first object made in a process gives its certificates the
  // serials 1, 2 and 3.
  static long serial = 1;
  Cert cert(X509_new());
  X509* x = cert.get();
  // The field counts from zero: 2 means X.509 version 3, the one that allows extensions.
  Check(X509_set_version(x, 2) == 1, "version");
  ASN1_INTEGER_set(X509_get_serialNumber(x), serial++);
  X509_gmtime_adj(X509_getm_notBefore(x), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
  Check(X509_set_pubkey(x, key) == 1, "public key");
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  const bool isCa = issuer == nullptr;
  Check(X509_set_issuer_name(x, isCa ? name : X509_get_subject_name(issuer)) == 1, "issuer");

  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, isCa ? x : issuer, x, nullptr, nullptr, 0);
  // The authority identifier is taken from the issuer's subject key identifier. A CA is its own
  // issuer here, so its subject identifier has to be added first.
  AddExtension(x, ctx, NID_subject_key_identifier, "hash");
  AddExtension(x, ctx, NID_authority_key_identifier, "keyid:always");
  if (isCa) {
    AddExtension(x, ctx, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(x, ctx, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    AddExtension(x, ctx, NID_basic_constraints, "CA:FALSE");
    AddExtension(x, ctx, NID_key_usage, "critical,digitalSignature,keyEncipherment");
    AddExtension(x, ctx, NID_ext_key_usage, "serverAuth");
    AddExtension(x, ctx, NID_subject_alt_name, "IP:127.0.0.1");
  }
  // Signing comes last because the signature covers all the fields and extensions set above.
  Check(X509_sign(x, isCa ? key : issuerKey, EVP_sha256()) > 0, "sign");
  return cert;
}

Key MakeKey() {
  Key key(EVP_EC_gen("P-256"));
  Check(key != nullptr, "key");
  return key;
}

template <class Write>
void WritePem(const fs::path& path, Write write) {
  FILE* file = std::fopen(path.c_str(), "w");
  Check(file != nullptr, "open pem file");
  // The result is kept until the file is closed, so a failed write throws without leaking the
  // handle.
  const bool ok = write(file) == 1;
  std::fclose(file);
  Check(ok, "write pem file");
}

}  // namespace

TestPki::TestPki() {
  // mkdtemp replaces the XXXXXX in place, so the string must be writable and afterwards holds the
  // real folder name.
  std::string pattern = (fs::temp_directory_path() / "kv-pki-XXXXXX").string();
  Check(::mkdtemp(pattern.data()) != nullptr, "temporary folder");
  _folder = pattern;
  caFile = _folder / "ca.pem";
  otherCaFile = _folder / "other-ca.pem";
  serverCertFile = _folder / "server.pem";
  serverKeyFile = _folder / "server-key.pem";

  const Key caKey = MakeKey();
  const Cert ca = MakeCertificate(caKey.get(), "Kelvor Test CA", nullptr, nullptr);
  const Key otherKey = MakeKey();
  const Cert other = MakeCertificate(otherKey.get(), "Kelvor Test CA", nullptr, nullptr);
  const Key serverKey = MakeKey();
  const Cert server = MakeCertificate(serverKey.get(), "127.0.0.1", ca.get(), caKey.get());

  WritePem(caFile, [&](FILE* f) { return PEM_write_X509(f, ca.get()); });
  WritePem(otherCaFile, [&](FILE* f) { return PEM_write_X509(f, other.get()); });
  WritePem(serverCertFile, [&](FILE* f) { return PEM_write_X509(f, server.get()); });
  WritePem(serverKeyFile, [&](FILE* f) {
    return PEM_write_PrivateKey(f, serverKey.get(), nullptr, nullptr, 0, nullptr, nullptr);
  });
}

TestPki::~TestPki() {
  std::error_code ec;
  fs::remove_all(_folder, ec);
}

}  // namespace engine::testing
