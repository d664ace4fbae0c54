#pragma once
// TSharedLibrary: a library loaded at run time (dlopen) and its functions
// looked up by name into a table of typed pointers. The program keeps some
// libraries out of its link so that a start does not map them; each such
// table fills through this. Loaded, a library goes again with the object
// unless Keep or Release says otherwise.
#include <dlfcn.h>

#include <string>

namespace nuv {

class TSharedLibrary {
public:
    // Loads soname; on failure the object is empty and reason says why.
    TSharedLibrary(const char* soname, std::string& reason)
    {
        dlerror();
        FHandle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if (!FHandle)
            reason = LastError(soname);
    }
    TSharedLibrary(const TSharedLibrary&) = delete;
    TSharedLibrary& operator=(const TSharedLibrary&) = delete;
    ~TSharedLibrary()
    {
        if (FHandle)
            dlclose(FHandle);
    }
    explicit operator bool() const { return FHandle != nullptr; }

    // Sets fn to the library's function of that name; false, with reason,
    // when it has none.
    template <typename F>
    bool Find(F& fn, const char* name, std::string& reason)
    {
        dlerror();
        fn = reinterpret_cast<F>(dlsym(FHandle, name));
        if (!fn)
            reason = LastError(name);
        return fn != nullptr;
    }
    // Stays loaded for good, past this object.
    void Keep() { FHandle = nullptr; }
    // Hands the handle over, for dlclose by its new owner.
    void* Release()
    {
        void* handle = FHandle;
        FHandle = nullptr;
        return handle;
    }

private:
    static std::string LastError(const char* fallback)
    {
        const char* error = dlerror();
        return error ? error : fallback;
    }

    void* FHandle = nullptr;
};

// A library kept for the process, whose table of functions is filled at the
// first call: find looks each one up (through TSharedLibrary::Find) and
// says whether all were there. False, with the reason, when the library or
// a function cannot be had, at the first call and at every later one. One
// table per type: each is loaded once.
template <typename Table, typename FindAll>
bool LoadOnce(const char* soname, Table& table, FindAll find, std::string& reason)
{
    static std::string failure;
    static const bool loaded = [&] {
        TSharedLibrary library(soname, failure);
        if (!library || !find(library, table, failure))
            return false;
        library.Keep();
        return true;
    }();
    if (!loaded)
        reason = failure;
    return loaded;
}

}  // namespace nuv
