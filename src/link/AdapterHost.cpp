/*
 * Records which owner holds each port number, so one owner cannot use a port claimed by another.
 */
#include "AdapterHost.h"

AdapterHost::AdapterHost(std::unique_ptr<AdapterBackend> backend)
    : m_backend(std::move(backend))
    , m_chips(m_backend.get())
{
}

bool AdapterHost::ClaimedByOther(qint32 port, const void* owner) const
{
    const void* claimant = m_claims.value(port, nullptr);
    return claimant && claimant != owner;
}

void AdapterHost::Claim(qint32 port, const void* owner)
{
    // Releasing first means each owner holds at most one port.
    Release(owner);
    m_claims.insert(port, owner);
}

void AdapterHost::Release(const void* owner)
{
    for (auto it = m_claims.begin(); it != m_claims.end();) {
        if (it.value() == owner)
            it = m_claims.erase(it);
        else
            ++it;
    }
}
