/*
 * Walks the loaded shared objects and reopens those with _dri.so in their name, loading nothing
 * new, so that no later dlclose unmaps them.
 */
#include "support/GLDriverPin.h"

#include <cstring>
#include <dlfcn.h>
#include <link.h>

namespace {

int pinDriverModule(struct dl_phdr_info* info, size_t, void*)
{
    if (info->dlpi_name && strstr(info->dlpi_name, "_dri.so"))
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

} // namespace

void keepLoadedGLDrivers()
{
    dl_iterate_phdr(pinDriverModule, nullptr);
}
