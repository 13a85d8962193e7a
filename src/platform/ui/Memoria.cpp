#include "platform/ui/Memoria.h"

#include <QPixmapCache>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ui {

void Ajusta_Memoria() {
#if defined(__GLIBC__)
    // Fixed limits (the allocator otherwise raises them after every large
    // block freed, up to tens of MB that it then never gives back): blocks
    // of 1 MB and more are mapped on their own and unmapped when freed, and
    // a heap whose free top passes 1 MB is trimmed.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
#endif
    QPixmapCache::setCacheLimit(kCachePixmapsKb);
}

void Devuelve_Memoria_Libre() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace ui
