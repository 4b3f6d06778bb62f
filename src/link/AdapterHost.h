#pragma once

#include "AdapterBackend.h"
#include "Module_FT232R.h"

#include <QHash>
#include <QtGlobal>
#include <memory>

// The logger adapters of this computer: the backend that lists them, the port table it
// fills and which logger core has registered which adapter, so that two cores never talk
// to one logger. One per program, shared by all of its logger cores.
class AdapterHost {
public:
    explicit AdapterHost(std::unique_ptr<AdapterBackend> backend);

    AdapterBackend& backend() { return *m_backend; }
    PortTable& ports() { return m_backend->ports(); }
    const PortTable& ports() const { return m_backend->ports(); }
    const Module_FT232R& chips() const { return m_chips; }

    // Port numbers are the key: the backend gives each adapter its own.
    bool ClaimedByOther(qint32 port, const void* owner) const;
    void Claim(qint32 port, const void* owner);
    void Release(const void* owner);

private:
    std::unique_ptr<AdapterBackend> m_backend;
    Module_FT232R m_chips;
    QHash<qint32, const void*> m_claims;
};
