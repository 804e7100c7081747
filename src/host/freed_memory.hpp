#pragma once
// Memory the program freed goes back to the system. The heap keeps freed
// memory for reuse (up to 32 MiB on top, and whatever lies between blocks
// still in use); a program that waits hidden in the tray for hours has no
// use for it.

// Sets the heap up as the program keeps it, before any thread starts: freed
// buffers of up to 32 MiB stay for reuse, and every thread allocates from
// the one heap, all of whose free pages give_back_freed_memory returns.
void keep_freed_memory_for_reuse();

// Returns the heap's free pages to the system; what is in use stays as it is.
void give_back_freed_memory();
