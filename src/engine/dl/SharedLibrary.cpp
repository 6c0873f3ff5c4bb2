#include "engine/dl/SharedLibrary.h"

#include <dlfcn.h>

namespace eng {

std::string PackagedName(const std::string& soname) {
    std::string name = soname.substr(0, soname.find(".so"));
    // A "-<major>.<minor>" release suffix is part of the Linux name only.
    const size_t dash = name.find_last_of('-');
    if (dash != std::string::npos && dash + 1 < name.size() &&
        name.find_first_not_of("0123456789.", dash + 1) == std::string::npos)
        name.erase(dash);
    return name + ".so";
}

namespace {
std::string NameToOpen(const char* soname) {
#ifdef __ANDROID__
    return PackagedName(soname);
#else
    return soname;
#endif
}
}  // namespace

SharedLibrary::SharedLibrary(const char* soname) : name_(NameToOpen(soname)) {
    // RTLD_LOCAL: its symbols serve only our bindings, never the resolution of other libraries.
    handle_ = dlopen(name_.c_str(), RTLD_NOW | RTLD_LOCAL);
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
