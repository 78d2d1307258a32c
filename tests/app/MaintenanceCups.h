#pragma once
// The CUPS stand-in of the state tests with the maintenance side under the
// test's control: the declared command words, the answer to a command, and
// gates that hold a re-enable or a command in the background.

#include "AppStateFixture.h"

class MaintenanceCups : public FakeCups {
public:
    void setCommands(const QStringList& words)
    {
        std::lock_guard lock(m_mlock);
        m_words = words;
    }
    void setCommandAccepted(bool accepted)
    {
        std::lock_guard lock(m_mlock);
        m_accepted = accepted;
    }
    void holdNextSend(std::shared_ptr<Gate> gate)
    {
        std::lock_guard lock(m_mlock);
        m_sendGate = std::move(gate);
    }
    void holdNextEnable(std::shared_ptr<Gate> gate)
    {
        std::lock_guard lock(m_mlock);
        m_enableGate = std::move(gate);
    }
    // "<queue>: <command>" per command that reached the server.
    QStringList sent() const
    {
        std::lock_guard lock(m_mlock);
        return m_sent;
    }
    QThread* commandThread() const
    {
        std::lock_guard lock(m_mlock);
        return m_thread;
    }

    QStringList supportedCommands(const QString&) override
    {
        std::lock_guard lock(m_mlock);
        return m_words;
    }
    bool sendCommand(const QString& queue, const QString& command) override
    {
        std::shared_ptr<Gate> gate;
        {
            std::lock_guard lock(m_mlock);
            gate = std::exchange(m_sendGate, nullptr);
            m_thread = QThread::currentThread();
        }
        if (gate)
            gate->wait();
        std::lock_guard lock(m_mlock);
        m_sent << queue + QStringLiteral(": ") + command;
        return m_accepted;
    }
    bool enable(const QString& queue) override
    {
        std::shared_ptr<Gate> gate;
        {
            std::lock_guard lock(m_mlock);
            gate = std::exchange(m_enableGate, nullptr);
        }
        if (gate)
            gate->wait();
        return FakeCups::enable(queue);
    }

private:
    mutable std::mutex m_mlock;
    QStringList m_words{QStringLiteral("Clean"), QStringLiteral("PrintSelfTestPage"), QStringLiteral("ReportLevels")};
    bool m_accepted = true;
    QStringList m_sent;
    std::shared_ptr<Gate> m_sendGate;
    std::shared_ptr<Gate> m_enableGate;
    QThread* m_thread = nullptr;
};
