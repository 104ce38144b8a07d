// Export macros of the two libraries.
//
// VMR_CALL is the calling convention of every exported function: stdcall on 32-bit Windows, the
// platform's default elsewhere (x86-64 has only one). VMR_EXPORT marks a function as exported on
// Linux; Windows builds export through .def files generated from cmake/exports/*.list, so that the
// names match the lists exactly.
#pragma once

#if defined(_WIN32)
#define VMR_CALL __stdcall
#define VMR_EXPORT extern "C"
#else
#define VMR_CALL
#define VMR_EXPORT extern "C" __attribute__((visibility("default")))
#endif
