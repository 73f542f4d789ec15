#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class DbfTable;
class TDataModule1;

// Replaces whole tables of an open administration in one durable step, for the changes the
// write-ahead log cannot hold (emptying a table). Copies of the tables are changed in a staging
// folder of the data directory and synced; then an intent file in that folder, naming what is to
// move, marks the point of no return, and the copies are renamed over the originals. Opening the
// administration finishes the renames once the intent is on disk and drops the staging folder
// otherwise, so an interruption at any moment leaves the tables as they were or as they were
// made, never in between.
//
// While the step runs, this program holds the tables exclusively: a reader that has one of them
// open makes the step fail before anything changes.
class TableSwap {
public:
    static constexpr const char* kStagingFolder = "kiwo-wissel";
    static constexpr const char* kIntentFile = "overzetten";

    // Takes the data module's tables exclusively (the module must hold its administration),
    // checkpoints the log and copies the tables to the staging folder, where staged() opens them.
    // Throws DataError, changing nothing, when a table is in use or cannot be copied.
    TableSwap(TDataModule1& data, std::vector<DbfTable*> tables);
    // Without commit(): drops the staging folder and opens the tables again as they were.
    ~TableSwap();
    TableSwap(const TableSwap&) = delete;
    TableSwap& operator=(const TableSwap&) = delete;

    // The copies as a data module over the staging folder, with the copies of the tables open.
    TDataModule1& staged();
    // The staged copy of one of the tables.
    DbfTable& staged(const DbfTable& original);
    // Removes every row of the staged copy of a table.
    void empty(const DbfTable& original);
    // Makes a folder in the staging folder that moves into the data directory with the tables;
    // returns its path.
    QString stageFolder(const QString& name);

    // Syncs the copies, writes the intent and moves the copies in place; then the data module
    // has the new tables open as before. Once the intent is on disk the step counts as done: a
    // failure after that is reported and finished when the administration is next opened.
    void commit();

    // Finishes or drops a step that an interruption left in the directory. Called when an
    // administration is opened by the program that has it.
    static void complete(const QString& directory);

    // The points of a step, for tests that interrupt it there.
    enum class Step { Staged, Synced, IntentWritten, Moved, Done };
    using StepHook = std::function<void(Step, int moved)>;
    static void setStepHook(StepHook hook);

private:
    void takeExclusively();
    void reopenShared();
    void stageCopies();
    void closeStaged();
    QStringList namesToMove() const;

    TDataModule1& data_;
    std::vector<DbfTable*> tables_;
    std::vector<bool> wasExclusive_;
    QString staging_;
    QStringList folders_;
    std::unique_ptr<TDataModule1> staged_;
    bool committed_ = false;
};
