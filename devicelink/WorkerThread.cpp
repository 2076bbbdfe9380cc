/*
 * Runs the task on a std::thread; the joinable check makes repeated joins harmless.
 */
#include "devicelink/WorkerThread.h"

WorkerThread::WorkerThread(std::function<void()> task) : thread_(std::move(task)) {}

WorkerThread::~WorkerThread() { Join(); }

void WorkerThread::Join() {
    if (thread_.joinable()) thread_.join();
}

void WorkerThread::Release() { Join(); }
