// A joinable thread that runs one function with one argument, on the platform's default stack size.
#pragma once

#include <functional>
#include <thread>

class WorkerThread {
public:
    // Starts the thread at once.
    template <class T>
    WorkerThread(void (*function)(T*), T* argument)
        : WorkerThread(std::function<void()>([function, argument] { function(argument); })) {}
    // Joins a thread still held.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Waits without a time limit for the function to return; does nothing when already joined.
    void Join();
    // Joins and lets go of the thread; the owner then destroys the object.
    void Release();

private:
    explicit WorkerThread(std::function<void()> task);

    std::thread thread_;
};
