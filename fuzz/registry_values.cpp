// Value bytes of every type read through TRegistry and TNuvRegValue: a
// stored value of any type and size must read back or fail cleanly.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/ScratchHive.h"
#include "platform/system/Registry.h"
#include "services/NuvRegValue.h"

// Each input makes durable writes through SQLite's large buffers: a smaller
// quarantine and no lookaside keep them off fresh pages every time.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    UseScratchHive("registry");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Byte 0: stored type; byte 1: the ValueType read as; the rest: bytes.
    if (size < 2)
        return 0;
    nuv::DWORD type = data[0] % 6;
    auto valueType = static_cast<nuv::TValueType>(data[1] % 10);
    nuv::TRegistry reg;
    reg.SetRootKey(nuv::HKEY_CURRENT_USER);
    if (!reg.OpenKey("Fuzz", true) ||
        nuv::RegSetValueExA(reg.CurrentKey(), "V", 0, type, data + 2, static_cast<nuv::DWORD>(size - 2)) !=
            nuv::ERROR_SUCCESS)
        return 0;
    for (auto read : {+[](nuv::TRegistry& r) { (void)r.ReadInteger("V"); },
                      +[](nuv::TRegistry& r) { (void)r.ReadFloat("V"); },
                      +[](nuv::TRegistry& r) { (void)r.ReadCurrency("V"); },
                      +[](nuv::TRegistry& r) { (void)r.ReadString("V"); }}) {
        try {
            read(reg);
        } catch (const nuv::ERegistryException&) {
        }
    }
    uint8_t buffer[16];
    try {
        (void)reg.ReadBinaryData("V", buffer, sizeof buffer);
    } catch (const nuv::ERegistryException&) {
    }

    nuv::TNuvRegProvider provider(nullptr);
    provider.SetRootKeyName(nuv::rkHKEY_CURRENT_USER);
    provider.SetOpened(true);
    provider.SetKeyName("Fuzz");
    nuv::TNuvRegValue value(nullptr);
    value.SetRegProvider(&provider);
    value.SetValueName("V");
    value.SetValueType(valueType);
    nuv::Variant read = value.Data();
    try {
        (void)read.AsString();
    } catch (const nuv::Exception&) {
    }
    return 0;
}
