#pragma once

#include <cstddef>
#include <functional>

namespace veskarin {

// Calls `work(i)` for every i below `count`, on the processors there are: pieces of `grain`
// indices are handed out in turn to a few threads, the calling one among them, and the call
// returns when every index is done.  `work` must be safe to call from several threads at once
// for different indices.  An exception thrown by `work` stops the handing out and is thrown
// again here (the first one, when several threads threw).  Fewer than two pieces run on the
// calling thread alone.
void ParallelFor(std::size_t count, std::size_t grain,
                 const std::function<void(std::size_t)>& work);

}  // namespace veskarin
