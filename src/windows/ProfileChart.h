#pragma once

#include "profile.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

// A person's profile as reports draw it: each test's score as a point with its confidence
// interval, a line at the person's mean and a dashed one at the scale's mean, strengths (an
// upward triangle) and weaknesses (a downward one) marked, the tests' names under the axis.
// Painted from the numbers, so it is crisp at any scale. Empty until it is given a profile.
// A screen reader finds it as a chart named "Profile chart" whose description says in words
// what it shows; the tables beside it hold the figures.
class QPainter;

class ProfileChart : public QWidget {
    Q_OBJECT

  public:
    struct Point {
        QString name;
        double score;
        quorvel::profile::Interval interval;
        quorvel::profile::Verdict verdict;
    };
    struct Profile {
        QList<Point> points;
        double personMean;
        double scaleMean;
        double scaleSd;
        int levelPercent;
        int decimals; // of the figures in the scale's units
    };

    explicit ProfileChart(QWidget* parent = nullptr);

    void setProfile(const Profile& profile, const QString& description);
    void clear(const QString& description);
    bool isEmpty() const { return !profile_.has_value(); }
    const std::optional<Profile>& profile() const { return profile_; }

    // Draws `profile` into `area` with any painter: the widget's, or a report page's, whose units
    // are logical pixels too.
    static void draw(QPainter& painter, const QRect& area, const Profile& profile);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::optional<Profile> profile_;
};
