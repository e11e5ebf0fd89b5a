#include "Password.h"

#include <QMessageAuthenticationCode>

#include <array>
#include <cstdint>
#include <cstring>

namespace velda {

namespace {

// SHA-256's compression function alone: the iterations below hash one block
// of a known shape from a saved state, which no library call offers.
using Estado = std::array<uint32_t, 8>;

constexpr Estado kInicial = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

constexpr uint32_t kRondas[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be,
    0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa,
    0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85,
    0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3,
    0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f,
    0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr uint32_t rotr(uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}

Estado comprimo(const Estado& h, const uint8_t* bloque)
{
    uint32_t w[64];
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(bloque[4 * i]) << 24 | uint32_t(bloque[4 * i + 1]) << 16 | uint32_t(bloque[4 * i + 2]) << 8 | bloque[4 * i + 3];
    for (int i = 16; i < 64; ++i) {
        const uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
    for (int i = 0; i < 64; ++i) {
        const uint32_t t1 = k + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRondas[i] + w[i];
        const uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        k = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    return {h[0] + a, h[1] + b, h[2] + c, h[3] + d, h[4] + e, h[5] + f, h[6] + g, h[7] + k};
}

// The state after one block of the key padded to 64 bytes and xored with `pad`.
Estado estadoClave(const QByteArray& clave, uint8_t pad)
{
    uint8_t bloque[64];
    std::memset(bloque, pad, sizeof bloque);
    for (qsizetype i = 0; i < clave.size(); ++i)
        bloque[i] = uint8_t(clave[i]) ^ pad;
    return comprimo(kInicial, bloque);
}

// A state as the 32 bytes of its digest, big-endian.
void enBytes(const Estado& h, uint8_t* salida)
{
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j)
            salida[4 * i + j] = uint8_t(h[size_t(i)] >> (24 - 8 * j));
}

// One HMAC of a 32-byte message from the saved key states: a single block each
// way, since key block + 32 bytes + padding fit in two.
void hmacCorto(const Estado& interior, const Estado& exterior, const uint8_t* mensaje, uint8_t* salida)
{
    uint8_t bloque[64] = {};
    std::memcpy(bloque, mensaje, 32);
    bloque[32] = 0x80;
    bloque[62] = 0x03; // (64 + 32) * 8 = 768 bits, big-endian
    enBytes(comprimo(interior, bloque), bloque);
    enBytes(comprimo(exterior, bloque), salida);
}

} // namespace

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    const QByteArray clave = password.size() > 64 ? QCryptographicHash::hash(password, QCryptographicHash::Sha256) : password;
    const Estado interior = estadoClave(clave, 0x36);
    const Estado exterior = estadoClave(clave, 0x5c);
    QByteArray out;
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    for (quint32 block = 1; out.size() < length; ++block) {
        const char counter[4] = {char(block >> 24), char(block >> 16), char(block >> 8), char(block)};
        mac.reset();
        mac.addData(salt);
        mac.addData(counter, 4);
        const QByteArray u1 = mac.result();
        uint8_t u[32], t[32];
        std::memcpy(u, u1.constData(), 32);
        std::memcpy(t, u, 32);
        for (int i = 1; i < iterations; ++i) {
            hmacCorto(interior, exterior, u, u);
            for (int j = 0; j < 32; ++j)
                t[j] ^= u[j];
        }
        out.append(reinterpret_cast<const char*>(t), 32);
    }
    return out.left(length);
}

} // namespace velda
