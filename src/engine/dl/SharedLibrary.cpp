#include "engine/dl/SharedLibrary.h"

#include <dlfcn.h>

namespace eng {

SharedLibrary::SharedLibrary(const char* soname) : name_(soname) {
    // RTLD_LOCAL: its symbols serve only our bindings, never the resolution of other libraries.
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = why ? why : "cannot open " + name_;
    }
}

void* SharedLibrary::Find(const char* symbol) {
    if (!handle_) return nullptr;
    dlerror();
    void* found = dlsym(handle_, symbol);
    if (!found) error_ = name_ + " has no " + symbol;
    return found;
}

}  // namespace eng
