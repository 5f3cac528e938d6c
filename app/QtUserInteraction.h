#pragma once

#include "platform/UserInteraction.h"

// The program's answers to the core's questions: message boxes, progress and the dialogs it asks for.
class QtUserInteraction final : public UserInteraction
{
public:
    MessageResult ShowMessage(const MessageRequest& request) override;
    std::unique_ptr<Progress> OpenProgress(const std::string& title) override;
    MessageResult RunDialog(const DialogRequest& request) override;
};
