// SharedLibrary.h: a library opened when it is first needed rather than when the program starts,
// so that a run that never needs it (headless, without sound, without the network) neither loads
// it nor the dozens of libraries it pulls in. Opened once and kept open for the program's life.
//
//   static SharedLibrary mixer("libSDL2_mixer-2.0.so.0");
//   decltype(&Mix_Init) init = nullptr;
//   mixer.Bind(init, "Mix_Init"); // Loaded() is false if any function was missing
#pragma once

#include <dlfcn.h>

#include <string>

namespace pv
{

class SharedLibrary
{
public:
    explicit SharedLibrary(const char* soname) : handle(dlopen(soname, RTLD_NOW | RTLD_LOCAL))
    {
        if (!handle) error = std::string("cannot load ") + soname + ": " + Why();
    }
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool Loaded() const { return handle != nullptr && error.empty(); }
    const std::string& Error() const { return error; }

    // The function of that name, or null (and Error says which is missing).
    template <class F> F* Function(const char* name)
    {
        if (!handle) return nullptr;
        void* f = dlsym(handle, name);
        if (!f && error.empty()) error = std::string("no ") + name + " in the library: " + Why();
        return reinterpret_cast<F*>(f);
    }
    // Function, into a pointer of the function's own type: lib.Bind(init, "Mix_Init").
    template <class F> void Bind(F*& slot, const char* name) { slot = Function<F>(name); }

private:
    static std::string Why()
    {
        const char* e = dlerror();
        return e ? e : "unknown error";
    }
    void* handle;
    std::string error;
};

} // namespace pv
