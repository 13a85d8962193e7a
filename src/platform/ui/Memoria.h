#pragma once

namespace ui {

// Process-wide memory settings of the window program, set once at the start
// before any window is built:
// - the allocator hands large blocks back to the system when they are freed
//   and returns free room at the end of every heap, the heaps of worker
//   threads included (otherwise a report that reads on several threads
//   keeps their heaps for the rest of the session);
// - the style's cache of painted pieces is kept small: its entries are keyed
//   by each window's palette, so every window opened again adds new ones
//   that are never used once it is closed.
void Ajusta_Memoria();

// The size the style's pixmap cache is kept under, in KB.
inline constexpr int kCachePixmapsKb = 2048;

}  // namespace ui
