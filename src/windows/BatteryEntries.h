#pragma once

#include "FigureFileDialogs.h"
#include "profile.h"
#include "report.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <string_view>
#include <vector>

class CorrelationMatrixEditor;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class ToolWnd;

// The entries of the Profile window: the scale, a row for each test with its name, the person's
// score and its reliability, and the correlations between the tests, one for every pair or a
// matrix of them. All but the scores make the battery, which is saved to and opened from a small
// JSON file. Its entries are the window's: made, judged and refused as the window's own.
class BatteryEntries : public QWidget {
    Q_OBJECT

  public:
    using EntryId = quorvel::profile::EntryId;

    // The entries' texts in UTF-8, and the views of them the core reads, valid while it lives.
    struct Typed {
        std::vector<QByteArray> bytes;
        quorvel::profile::Texts texts;

        std::string_view keep(const QString& text);
    };

    explicit BatteryEntries(ToolWnd& window);

    int testCount() const { return static_cast<int>(rows_.size()); }
    // Between the fewest and the most tests: rows and correlations come and go at the end, and
    // the entries of the tests kept stay as they are.
    void setTestCount(int tests);

    // The entry a refusal names; nullptr for one the window does not have.
    QLineEdit* entryField(const EntryId& entry) const;
    QComboBox* ScaleBox() const { return scaleBox_; }
    QCheckBox* SameCorrelationBox() const { return sameCorrelationBox_; }
    QLineEdit* firstScore() const;
    QLineEdit* lastName() const;
    // The test whose name, score or reliability has the cursor or last had it; the last test
    // when none has.
    int currentTest() const;
    // Removes the test, the tests after it moving up with their entries and correlations.
    void removeTest(int test);
    // Swaps the test with the one before (by -1) or after (+1), with their entries and
    // correlations; false, changing nothing, where there is none.
    bool moveTest(int test, int by);
    // Whether `object` is an entry of a correlation: a cell of the matrix, or the one for every
    // pair.
    bool isCorrelationEntry(const QObject* object) const;
    // Fills the whole matrix from a block pasted (quorvel::profile::readPastedMatrix), unchecking
    // "Same correlation for every pair"; or changes nothing and gives the reason. Empty when
    // filled.
    QString pasteMatrix(const QString& text);
    // The parts that grow and shrink with the tests.
    QList<QWidget*> partsSizedByTests() const;

    // A test as the tables, the chart and the report call it: its name as typed, without the
    // blanks around it, or "test 3".
    QString testName(int test) const;
    QStringList testNames() const;
    Typed typedTexts() const;
    void clearScores();

    // Asks where to save the battery the entries make, low scores judged below `lowScoresBelow`,
    // and saves it there; refuses entries that make none, and says why a file cannot be written.
    void save(quorvel::lowscores::Percentile lowScoresBelow);
    // Asks for a file and opens it.
    void openFromDialog();
    // Takes the battery from the file, or leaves the entries exactly as they were and says what
    // is wrong with the file; true when it was taken. The scores stay in their rows.
    bool open(const QString& path);

    // Tab goes through the scale, across each test's row, then the correlations.
    QList<QWidget*> tabOrder() const;
    // The scale, the tests with their scores and reliabilities, and the correlations (the one for
    // every pair, or the lower triangle under the tests' names), as the report gives them.
    std::vector<quorvel::report::Block> report() const;

  Q_SIGNALS:
    // The results shown no longer belong to the entries: a test's name was edited, a scale
    // chosen, the kind of correlations changed or a battery opened. (An edited number says so
    // through the window itself.)
    void resultsOutdated();
    // Tests were added or removed.
    void testCountChanged();
    // A battery was opened, which judges low scores below this percentile.
    void batteryOpened(quorvel::lowscores::Percentile lowScoresBelow);

  private:
    struct TestRow {
        QLabel* nameLabel;
        QLineEdit* name;
        QLabel* scoreLabel;
        QLineEdit* score;
        QLabel* reliabilityLabel;
        QLineEdit* reliability;
    };

    QWidget* makeScale();
    QWidget* makeTests();
    QWidget* makeCorrelations();
    void addRow();
    void removeRow();
    void takeTestsFrom(const std::vector<int>& from);
    int testOf(const QWidget* entry) const;
    void showNames();
    void showCorrelationMode();
    void chooseScale(int index);
    void matchScaleBox();
    void applyBattery(const quorvel::profile::Battery& battery);
    bool scoresTakeTheScaleOf(const quorvel::profile::Scale& battery);
    quorvel::report::Block correlationsReport() const;
    void backFromDialog();

    ToolWnd& window_;
    QComboBox* scaleBox_ = nullptr;
    QLineEdit* scaleMeanFld_ = nullptr;
    QLineEdit* scaleSdFld_ = nullptr;
    QGridLayout* rowsGrid_ = nullptr;
    QList<TestRow> rows_;
    QCheckBox* sameCorrelationBox_ = nullptr;
    QLineEdit* correlationForEveryPairFld_ = nullptr;
    QWidget* everyPairRow_ = nullptr;
    CorrelationMatrixEditor* matrix_ = nullptr;
    FigureFileDialogs files_;
    int lastTest_ = -1; // whose entry last had the cursor
};
