// The real main window with its File menu driven as a user drives it: an
// entry chosen with the pointer and its file dialog answered; the scene read
// back as text that tells shapes apart as a file would.
#pragma once

#include "FileDialogScript.h"
#include "MenuUser.h"
#include "ModalScript.h"
#include "ShippedBindings.h"

#include "scenecore/CommandIds.h"
#include "support/ShapeDescription.h"

#include <string>

class SceneFilesByMenu : public ShippedBindings {
protected:
    void TearDown() override { menus.closeAll(); }

    QString path(const std::string& name) { return QString::fromStdString(documents.file(name)); }
    std::string sceneText()
    {
        std::string text;
        for (const Shape* shape : shapes())
            text += shape_description::describe(*shape) + "\n";
        return text;
    }
    // Chooses the entry and answers its file dialog with the file; a
    // script for the message box that may follow watches only once the
    // dialog is answered, so that it does not take the dialog.
    testing::AssertionResult chooseWithFile(Command command, const std::string& name, ModalScript* messageBox = nullptr)
    {
        FileDialogScript answer(path(name));
        answer.arm();
        if (messageBox)
            messageBox->armAfter([&answer] { return answer.answered(); });
        testing::AssertionResult chosen = menus.choose(command);
        if (chosen && !answer.answered())
            return testing::AssertionFailure() << "the command ran without a file dialog answered";
        return chosen;
    }

    MenuUser menus { window };
};
