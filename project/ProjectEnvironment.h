#pragma once

#include <memory>

class ScopedPortEnvironment;

// What the terminal models, the driver scan and the display colours ask of the current project,
// answered by the project level: the port rules' view of its controller drivers, port selection and
// expansion cards, the terminal family by which a driver scan keeps only the drivers made for it,
// and the "Reverse" setting of two-colour displays. The application's DMain installs it for its
// life; the destructor takes everything back out.
class ProjectEnvironment
{
public:
    ProjectEnvironment();
    ~ProjectEnvironment();
    ProjectEnvironment(const ProjectEnvironment&) = delete;
    ProjectEnvironment& operator=(const ProjectEnvironment&) = delete;

private:
    class Ports;
    std::unique_ptr<Ports> m_ports;
    std::unique_ptr<ScopedPortEnvironment> m_installedPorts;
};
