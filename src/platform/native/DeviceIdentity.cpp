/*
 * Derives a device id from the system's machine id, or from random bytes when no machine id can be
 * read or hashed. That id is worked out once and kept for the process, while RandomUuid draws 16
 * new bytes on each call.
 */
#include "platform/native/DeviceIdentity.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <random>

#include "engine/crypto/Crypto.h"
#include "engine/fs/ReadFile.h"
#include "engine/log/Log.h"

namespace GameClient::DeviceIdentity {

namespace {

std::array<uint8_t, 16> RandomBytes() {
    // Identity, not gameplay: drawn from the system's entropy source, never from the seeded generator,
    // so two machines started with the same --seed still get different ids.
    std::random_device source;
    std::array<uint8_t, 16> bytes{};
    for (auto& b : bytes) b = static_cast<uint8_t>(source() & 0xff);
    return bytes;
}

std::string Hex(const std::array<uint8_t, 16>& bytes) {
    std::string out;
    char digits[3];
    for (uint8_t b : bytes) {
        // The zero padding gives two digits per byte (10 becomes "0a"), so 16 bytes make 32
        // digits.
        std::snprintf(digits, sizeof digits, "%02x", b);
        out += digits;
    }
    return out;
}

std::string MachineId() {
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        auto read = eng::ReadWholeFile(file);
        if (read.status != eng::ReadStatus::Ok) continue;
        std::string id;
        for (char c : read.bytes) {
            // Line ends and blanks are dropped so that they cannot change the digest; a file
            // holding nothing else counts as having no id.
            if (c != '\n' && c != ' ' && c != '\r') id += c;
        }
        if (!id.empty()) return id;
    }
    return {};
}

std::string WorkOutEngineId() {
    if (std::string machine = MachineId(); !machine.empty()) {
        // The prefix is part of the hashed text, so changing it changes the id of every machine.
        if (auto digest = eng::crypto::Md5Hex("gaprush device:" + machine)) return *digest;
    }
    eng::Log::Warning("no machine id on this system; the device id lasts for this run only");
    return Hex(RandomBytes());
}

}  // namespace

std::string EngineDeviceId() {
    static const std::string id = WorkOutEngineId();
    return id;
}

std::string RandomUuid() {
    auto bytes = RandomBytes();
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    std::string hex = Hex(bytes);
    // Byte 6 begins at digit 12, so the third group starts with 4: a random 0xff there became
    // 0x4f.
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
           "-" + hex.substr(20);
}

}  // namespace GameClient::DeviceIdentity
