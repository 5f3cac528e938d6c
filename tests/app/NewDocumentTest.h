#pragma once

#include "tests/app/AppTestSupport.h"

#include "app/COstWinDoc.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"

#include <memory>

// The running program with a new project. A test that puts its own model into the project keeps
// the project's model in m_ownModel; it goes back before the program ends.
class NewDocumentTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        StartApp();
        m_app->OnFileNew();
        m_document = GetActiveDocument();
        ASSERT_NE(m_document, nullptr);
    }
    void TearDown() override
    {
        if (m_ownModel)
            m_document->GetProject()->SetTerminal(std::move(m_ownModel), true);
        AppTest::TearDown();
    }

    COstWinDoc* m_document = nullptr;
    std::unique_ptr<Terminal> m_ownModel;
};
