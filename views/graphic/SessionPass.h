#pragma once

#include "drawing/DrawingSession.h"

// A drawing pass of a session for one event or command: begun when possible, ended on every way out.
class SessionPass
{
public:
    explicit SessionPass(DrawingSession& session) : m_session(session) { m_ok = m_session.Begin(m_created); }
    ~SessionPass() { m_session.End(m_created); }
    SessionPass(const SessionPass&) = delete;
    SessionPass& operator=(const SessionPass&) = delete;
    explicit operator bool() const { return m_ok; }

private:
    DrawingSession& m_session;
    bool m_created = false;
    bool m_ok = false;
};
