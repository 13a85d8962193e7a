#pragma once

namespace ui {

// Process-wide memory settings of the window program, set once at the start
// before any window is built:
// - the allocator hands large blocks back to the system when they are freed
//   and returns free room at the end of every heap, the heaps of worker
//   threads included (otherwise a report that reads on several threads
//   keeps their heaps for the rest of the session);
// - the style keeps no cache of painted pieces: its entries are keyed by
//   each window's palette, so every window opened again added new ones that
//   were never used once it closed, and the cache churned the heap.
void Ajusta_Memoria();

// Hands the free room inside the heaps back to the system: for the end of a
// burst of work that built and dropped much (the start).
void Devuelve_Memoria_Libre();

// The size of the style's pixmap cache, in KB.
inline constexpr int kCachePixmapsKb = 0;

}  // namespace ui
