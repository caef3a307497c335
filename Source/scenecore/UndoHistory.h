// The bounded undo and redo lists of the scene, with command groups and the
// scene's modified state.
#pragma once

#include "core/Array.h"

class UndoCommand;
class URcombinedCommands;

// Owns every command it was given: each lives on exactly one list (or in the
// open group) until the history destroys it. The undo list keeps at most
// "Undo Level" commands (read at every push, at least 1); lowering the level
// does not shorten the list at once, each later push drops one oldest command.
//
// The scene is unmodified only while the history stands where it was last
// saved: undoing past that point and then recording a new edit leaves no way
// back to it, and the scene stays modified until the next save.
class UndoHistory {
public:
    UndoHistory() = default;
    ~UndoHistory();
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // Takes ownership of the command and runs its execute.
    // Inside a group: the command joins the group whatever execute answers.
    // Otherwise: the redo list is emptied first; the command becomes the
    // newest undo step when execute succeeds and is destroyed when it fails.
    // Answers what execute answered.
    bool recordCommand(UndoCommand* command);
    // Nothing happens on an empty list. A command whose undo (redo) fails is
    // destroyed, and the scene counts as modified until the next save.
    // Answers the command stepped, null when none was or it failed.
    UndoCommand* undoLast();
    UndoCommand* redoNext();
    // Undoes the newest step and destroys it, as if it had never been
    // recorded (a tool taking back its own step); the redo list goes first,
    // since what it holds was built on that step. Nothing while a group is
    // open or the list is empty.
    void withdrawNewest();
    // Makes the newest undo step and the one before it one step, undone and
    // redone together (a tool whose first edit belongs with the step that
    // prepared for it). A save between the two can no longer be reached.
    // Nothing while a group is open or with fewer than two steps.
    void joinNewestTwo();
    // The newest undo step now leaves the scene otherwise than when it was
    // recorded (a tool moving its own step's points further): the mark
    // moves as for that step taken back and recorded anew, and a save
    // made since can no longer be reached. Nothing while a group is open
    // or the list is empty.
    void reshapeNewest();
    // The serial of the newest undo step (UndoCommand::serial); -1 when
    // there is none.
    int newestSerial() const;

    // Groups nest; the commands recorded until the outermost end become one
    // undo step, an empty group included. An end without a begin is ignored.
    void beginGroup();
    void endGroup();

    bool isModified() const;
    // The scene now equals its file; both lists stay as they are.
    void markSaved();
    // The scene differs from its file whatever is undone or redone, until
    // the next markSaved.
    void markUnsaved();
    // Destroys every command of both lists and of an open group, which is
    // abandoned; the modified state is kept (a new scene also calls markSaved).
    void clear();

    int undoCount() const { return undoList.count; }
    int redoCount() const { return redoList.count; }
    // 0 right after markSaved; rises with every step recorded or redone and
    // falls with every undo. A plain tally: isModified does not read it.
    int changeCount() const { return changeCounter; }
    // Changes whenever the newest undo step does (a step recorded, undone or
    // redone, the history cleared) and never returns to an earlier value, so
    // a caller can tell whether the step it saw newest still is.
    int newestStepMark() const { return stepMark; }
    // The smallest UndoCommand serial among the commands held on both lists
    // and in an open group; INT_MAX while it holds none.
    int oldestSerial() const;

private:
    // Appends to the undo list, first destroying the oldest command when the
    // list is full.
    void push(UndoCommand* command);
    void dropOldest();
    void clearUndoList();
    void clearRedoList();

    Array<UndoCommand*> undoList; // oldest first
    Array<UndoCommand*> redoList; // the most recently undone last
    int changeCounter = 0;
    int stepMark = 0;
    URcombinedCommands* openGroup = nullptr;
    int groupDepth = 0;
    // The undo list's length when the scene was last saved, or
    // kSavedStateLost once no sequence of undo and redo can return to it.
    int savedPosition = 0;
    static constexpr int kSavedStateLost = -1;
};
