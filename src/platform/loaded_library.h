// A shared library loaded when it is first needed, not at start-up: its functions are found by
// name into a struct of pointers. A user lists the functions once, as an X-macro, and makes the
// struct and its loader from that list:
//
//   #define MY_FUNCTIONS(X) X(lib_open) X(lib_close)
//   struct CMyLibrary { MY_FUNCTIONS(TARNWICK_LIBRARY_MEMBER) };
//   const CMyLibrary* MyLibrary() {
//       static const CMyLibrary* const library = LoadLibraryFunctions<CMyLibrary>(
//           "libmy.so.1", [](void* handle, CMyLibrary& functions) {
//               return true MY_FUNCTIONS(TARNWICK_LIBRARY_FIND);
//           });
//       return library;
//   }
//
// The library stays loaded to the end of the process; the struct is the loader's own.
#pragma once

#include <dlfcn.h>

namespace platform {

// Finds the function of that name into `into`; false when the library lacks it.
template <typename Function>
bool FindLibraryFunction(void* handle, const char* name, Function*& into) {
    into = reinterpret_cast<Function*>(dlsym(handle, name));
    return into != nullptr;
}

// Loads the library of that file name and fills the functions with `find`; nullptr when the
// library cannot be loaded or lacks one of them. Called once per struct (by a static).
template <typename Functions, typename Find>
const Functions* LoadLibraryFunctions(const char* file, Find find) {
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    static Functions functions;
    return find(handle, functions) ? &functions : nullptr;
}

}  // namespace platform

#define TARNWICK_LIBRARY_MEMBER(name) decltype(&::name) name = nullptr;
#define TARNWICK_LIBRARY_FIND(name) &&::platform::FindLibraryFunction(handle, #name, functions.name)
