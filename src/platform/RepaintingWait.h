#pragma once

#include <functional>

// Runs long work (reading a large file, building its samples) on a worker thread while the main thread keeps
// its event loop turning, so that windows repaint and timers and queued calls run instead of the program
// freezing for a minute. User input waits until the work is done (the loop excludes it), so nothing the user
// does can touch what the work is building. An exception from the work (std::bad_alloc included) is raised
// again here. Off the main thread, without an application, or when no thread can be started, the work simply
// runs here.
void runWhileRepainting(const std::function<void()>& work);
