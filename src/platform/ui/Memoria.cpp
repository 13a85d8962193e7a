#include "platform/ui/Memoria.h"

#include <QPixmapCache>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ui {

namespace {
constexpr int kBloqueMapeado = 1536 * 1024;
}  // namespace

void Ajusta_Memoria() {
#if defined(__GLIBC__)
    // Fixed limits (the allocator otherwise raises them after every large
    // block freed, up to tens of MB that it then never gives back): blocks
    // of 1.5 MB and more are mapped on their own and unmapped when freed,
    // and a heap whose free top passes 1.5 MB is trimmed. A dialog's window
    // buffer (about 1.3 MB for the breakdown sheet) stays below the limit:
    // mapped on its own, every opening of the dialog faulted in fresh pages
    // (some 320 of them, about a sixth of the time to open a new repair
    // order).
    mallopt(M_MMAP_THRESHOLD, kBloqueMapeado);
    mallopt(M_TRIM_THRESHOLD, kBloqueMapeado);
#endif
    QPixmapCache::setCacheLimit(kCachePixmapsKb);
}

void Devuelve_Memoria_Libre() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace ui
