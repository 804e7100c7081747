#pragma once
// Memory the program freed goes back to the system. The heap keeps freed
// memory for reuse (up to 32 MiB on top, and whatever lies between blocks
// still in use, in the arena of each thread that allocated); a program that
// waits hidden in the tray for hours has no use for it.

// Returns the heap's free pages to the system; what is in use stays as it is.
void give_back_freed_memory();
