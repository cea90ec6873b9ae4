#include "formats/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace veskarin {

namespace {

// One call's indices and what became of them.
struct Job {
    std::size_t count = 0, grain = 1;
    const std::function<void(std::size_t)>* work = nullptr;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex firstLock;
    std::exception_ptr first;

    // Takes pieces until none is left (or a piece threw).
    void Run() {
        try {
            while (!failed.load(std::memory_order_relaxed)) {
                const std::size_t from = next.fetch_add(grain, std::memory_order_relaxed);
                if (from >= count) return;
                for (std::size_t i = from, end = std::min(count, from + grain); i < end; ++i)
                    (*work)(i);
            }
        } catch (...) {
            failed = true;
            const std::lock_guard held(firstLock);
            if (!first) first = std::current_exception();
        }
    }
};

// Threads started once and kept, each waiting for the next call: a thread started and ended
// for every call would cost more than the pieces of a small one (its stack mapped and unmapped
// anew, every processor's address cache flushed with it).  One call at a time uses them; a
// call made while they are busy (from another thread) runs on its own thread alone.
class Workers {
public:
    static Workers& Shared() {
        // Never destroyed: the threads wait for ever, and the process ends them at its exit.
        static Workers* workers = new Workers;
        return *workers;
    }

    std::size_t Size() const { return m_threads; }

    // Runs `job` on the workers and the calling thread; false, with nothing run, while another
    // call has them.
    bool TryRun(Job& job) {
        if (m_taken.exchange(true, std::memory_order_acquire)) return false;
        {
            const std::lock_guard held(m_lock);
            m_job = &job;
            m_running = m_threads;
            ++m_generation;
        }
        m_wake.notify_all();
        job.Run();
        {
            std::unique_lock held(m_lock);
            m_done.wait(held, [&] { return m_running == 0; });
            m_job = nullptr;
        }
        m_taken.store(false, std::memory_order_release);
        return true;
    }

private:
    Workers() {
        const std::size_t wanted =
            std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 16) - 1;
        for (std::size_t t = 0; t < wanted; ++t) {
            // A thread the system refuses leaves its share to those there are.
            try {
                std::thread(&Workers::Wait, this).detach();
                ++m_threads;
            } catch (const std::system_error&) {
                break;
            }
        }
    }

    void Wait() {
        unsigned long seen = 0;
        for (;;) {
            Job* job;
            {
                std::unique_lock held(m_lock);
                m_wake.wait(held, [&] { return m_generation != seen; });
                seen = m_generation;
                job = m_job;
            }
            job->Run();
            {
                const std::lock_guard held(m_lock);
                --m_running;
            }
            m_done.notify_one();
        }
    }

    std::size_t m_threads = 0;
    std::atomic<bool> m_taken{false};
    std::mutex m_lock;
    std::condition_variable m_wake, m_done;
    Job* m_job = nullptr;
    std::size_t m_running = 0;
    unsigned long m_generation = 0;
};

}  // namespace

void ParallelFor(std::size_t count, std::size_t grain,
                 const std::function<void(std::size_t)>& work) {
    grain = std::max<std::size_t>(grain, 1);
    if (count <= grain) {
        for (std::size_t i = 0; i < count; ++i) work(i);
        return;
    }
    Job job;
    job.count = count;
    job.grain = grain;
    job.work = &work;
    if (Workers& workers = Workers::Shared(); workers.Size() == 0 || !workers.TryRun(job))
        job.Run();
    if (job.first) std::rethrow_exception(job.first);
}

}  // namespace veskarin
