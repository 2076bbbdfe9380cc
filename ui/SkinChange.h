// A skin change (a background colour or image) handed from one observer to every registered receiver.
// The program has one observer (ProgramSkinObserver) and one receiver, the main window; nothing sends
// a change yet, but the path is part of the main window's structure.
//
// Registration numbers start at 0 on each side. A receiver that goes leaves its observers (so an
// observer never holds a receiver that is gone); an observer must outlive its receivers. UI thread only.
#pragma once

#include <map>
#include <string>

#include "toolkit/Geometry.h"

struct SkinChangedParam {
    bool bColor = false;        // set: a background colour; clear: a background image
    toolkit::ARGB bkcolor = 0;  // the colour when bColor is set
    std::wstring bgimage;       // the image when bColor is clear
};

template <class ReturnT, class ParamT>
class ReceiverImplBase;

template <class ReturnT, class ParamT>
class ObserverImplBase {
public:
    virtual ~ObserverImplBase() = default;
    virtual void RegisterReceiver(ReceiverImplBase<ReturnT, ParamT>* receiver) = 0;
    virtual void UnregisterReceiver(ReceiverImplBase<ReturnT, ParamT>* receiver) = 0;
    virtual ReturnT SendToReceivers(ParamT param) = 0;
    virtual ReturnT QueryReceivers(ParamT param) = 0;
};

template <class ReturnT, class ParamT>
class ReceiverImplBase {
public:
    virtual ~ReceiverImplBase() = default;
    virtual void RegisterObserver(ObserverImplBase<ReturnT, ParamT>* observer) = 0;
    virtual void DetachFromObservers() = 0;
    virtual ReturnT Receive(ParamT param) = 0;
    virtual ReturnT AnswerObserver(ParamT param, ObserverImplBase<ReturnT, ParamT>* observer) = 0;
};

template <class ReturnT, class ParamT>
class ObserverImpl : public ObserverImplBase<ReturnT, ParamT> {
public:
    using Receiver = ReceiverImplBase<ReturnT, ParamT>;

    void RegisterReceiver(Receiver* receiver) override {
        if (!receiver) return;
        m_receivers[m_nextNumber] = receiver;
        receiver->RegisterObserver(this);
        ++m_nextNumber;
    }
    // Removes the first entry, by number, that holds the receiver.
    void UnregisterReceiver(Receiver* receiver) override {
        if (!receiver) return;
        for (auto it = m_receivers.begin(); it != m_receivers.end(); ++it)
            if (it->second == receiver) {
                m_receivers.erase(it);
                return;
            }
    }
    // Each receiver, in number order, gets its own copy; their answers are ignored. A receiver may
    // leave while this runs.
    ReturnT SendToReceivers(ParamT param) override {
        for (const auto& [number, receiver] : Snapshot())
            if (Holds(receiver)) receiver->Receive(param);
        return ReturnT();
    }
    ReturnT QueryReceivers(ParamT param) override {
        for (const auto& [number, receiver] : Snapshot())
            if (Holds(receiver)) receiver->AnswerObserver(param, this);
        return ReturnT();
    }

    const std::map<int, Receiver*>& Receivers() const { return m_receivers; }

private:
    std::map<int, Receiver*> Snapshot() const { return m_receivers; }
    bool Holds(Receiver* receiver) const {
        for (const auto& entry : m_receivers)
            if (entry.second == receiver) return true;
        return false;
    }

    std::map<int, Receiver*> m_receivers;
    int m_nextNumber = 0;
};

template <class ReturnT, class ParamT>
class ReceiverImpl : public ReceiverImplBase<ReturnT, ParamT> {
public:
    using Observer = ObserverImplBase<ReturnT, ParamT>;

    ~ReceiverImpl() override { DetachFromObservers(); }

    void RegisterObserver(Observer* observer) override { m_observers[m_nextNumber++] = observer; }
    void DetachFromObservers() override {
        const std::map<int, Observer*> observers = std::move(m_observers);
        m_observers.clear();
        for (const auto& entry : observers) entry.second->UnregisterReceiver(this);
    }
    ReturnT Receive(ParamT) override { return ReturnT(); }
    ReturnT AnswerObserver(ParamT, Observer*) override { return ReturnT(); }

    const std::map<int, Observer*>& Observers() const { return m_observers; }

private:
    std::map<int, Observer*> m_observers;
    int m_nextNumber = 0;
};

using SkinChangeObserver = ObserverImpl<int, SkinChangedParam>;
using SkinChangeReceiver = ReceiverImpl<int, SkinChangedParam>;

// The program-wide observer, made on first use and kept until the program ends.
SkinChangeObserver& ProgramSkinObserver();
