#pragma once

#include "report.h"

#include "lowscores.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class ResultsTable;

// The Profile window's part on whether a person's number of low scores is itself unusual: the
// box "Unusually low: below the" that chooses the percentile, and the table "How common is this
// many" with the person's line and a note under it.
//
// The shares take a fraction of a second to count, so they are counted on a thread of their own
// while the window goes on: the rest of the results show at once, and the table says "Counting…"
// (in a line under it and in its description, which a screen reader hears) until they are in.
// Whatever makes a count stale (new results, results emptied, another percentile, the view going
// with its window) stops it, and a stale count never shows: each count carries a number, and only
// the latest one's result is taken.
class LowScoresView : public QWidget {
    Q_OBJECT

  public:
    LowScoresView();
    ~LowScoresView() override;
    LowScoresView(const LowScoresView&) = delete;
    LowScoresView& operator=(const LowScoresView&) = delete;

    QComboBox* PercentileBox() const { return percentileBox_; }
    ResultsTable* Table() const { return table_; }
    QLabel* PersonLine() const { return personLine_; }
    QLabel* Note() const { return note_; }

    quorvel::lowscores::Percentile percentile() const;
    // The box's choice, as a battery opened brings it; counts again where results are shown.
    void setPercentile(quorvel::lowscores::Percentile percentile);

    // Counts the shares for this person, the table saying so until they are in.
    void count(const quorvel::lowscores::Person& person);
    // No results: a count under way stops, and the table keeps an empty row for each test.
    void clear(int tests);
    bool isCounting() const;
    // Waits for a count under way (a fraction of a second) and shows it, so that a report taken
    // now is whole.
    void finishCounting();

    // The table under a title naming the percentile, with the person's line and the note under
    // it; no blocks without results.
    std::vector<quorvel::report::Block> report() const;

  Q_SIGNALS:
    // The table has been filled in.
    void counted();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Count;

    void bringWholeIntoView();

    QWidget* makeChoice();
    void start();
    void stop();
    void finished(unsigned number);
    void show(const std::optional<quorvel::lowscores::BaseRates>& rates);
    void showCounting();
    void countAgain();

    QComboBox* percentileBox_ = nullptr;
    ResultsTable* table_ = nullptr;
    QLabel* personLine_ = nullptr;
    QLabel* note_ = nullptr;
    // The person whose results are shown (or being counted); none without results.
    std::optional<quorvel::lowscores::Person> person_;
    std::unique_ptr<Count> running_;
    // Of the latest count started or stopped: a finished count with another number is stale.
    unsigned countNumber_ = 0;
};
