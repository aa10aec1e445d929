#pragma once

#include <sched.h>

#include <atomic>

// Runs a piece of work once for the whole process, as a function-local static would, but
// without its guard, which may allocate and waits for itself: a call made from inside the work,
// on its thread, is told so at once (it must then do without), and a call from another thread
// waits until the work is done.
class reentrant_once {
public:
    // Whether the work is done, having run it if it had not run yet; false from inside it.
    template <class work_type>
    bool run(work_type&& work) {
        if (state_.load(std::memory_order_acquire) == done)
            return true;
        if (running_here == this)
            return false;
        int expected = not_started;
        if (state_.compare_exchange_strong(expected, running, std::memory_order_acq_rel)) {
            const reentrant_once* outer = running_here;
            running_here = this;
            work();
            running_here = outer;
            state_.store(done, std::memory_order_release);
        } else {
            while (state_.load(std::memory_order_acquire) != done)
                sched_yield();
        }
        return true;
    }

private:
    enum : int { not_started, running, done };
    std::atomic<int> state_{not_started};
    static inline thread_local const reentrant_once* running_here = nullptr;
};
