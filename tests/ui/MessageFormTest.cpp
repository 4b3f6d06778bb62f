/*
 * Checks the progress window MessageForm through its public calls. Disp_ProgressRatio shows the
 * form on first use and sets its message and title, and ProgressClose hides it again. The fixture
 * gives each test an 800×600 owner widget that is already shown, with the form as its child. A
 * parameterised suite drives the RatePicture bar through several rates and compares its text and
 * accessible description. It also samples pixel colours along the bar's top row and stores an
 * image of each form with SavePicture.
 */
#include "MessageForm.h"
#include "UiTestSupport.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class MessageFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The owner is sized and shown before each test, so the form opens over a visible window.
        owner.resize(800, 600);
        owner.show();
    }

    // Finds the bar by its object name; the rate tests depend on the child keeping that name.
    RatePicture& Bar() { return *form->findChild<RatePicture*>(QStringLiteral("RatePicture")); }

    QWidget owner;
    // Parented to owner, so Qt deletes the form together with the fixture's owner and no delete is
    // needed.
    MessageForm* form = new MessageForm(&owner);
};

TEST_F(MessageFormTest, FirstUseShowsItAsAToolWindowOfItsOwner)
{
    EXPECT_FALSE(form->isVisible());
    form->Disp_ProgressRatio(10, QStringLiteral("Be downloading it"), QStringLiteral("Kelvarin Control"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->laidOut());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvarin Control"));
    EXPECT_EQ(form->windowType(), Qt::Tool);
    EXPECT_EQ(form->parentWidget(), &owner);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("MessageLabel"))->text(), QStringLiteral("Be downloading it"));

    // The message is given with a "\r\n" line break; the label is expected to hold a plain "\n"
    // instead.
    form->Disp_ProgressRatio(60, QStringLiteral("Download data\r\nData is progressing"), QStringLiteral("Kelvarin Control"));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("MessageLabel"))->text(),
              QStringLiteral("Download data\nData is progressing"));
}

TEST_F(MessageFormTest, CloseBoxAndEscapeAreRefused)
{
    form->Disp_ProgressRatio(30, QStringLiteral("Be downloading it"), QStringLiteral("Kelvarin Control"));
    // QWidget::close returns false when the close is refused, and the form must stay visible after
    // it and after Escape.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());

    // Only ProgressClose hides the form and clears laidOut; a later call, even with empty text and
    // title, shows it again.
    form->ProgressClose();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->laidOut());
    form->Disp_ProgressRatio(0, QString(), QString());
    EXPECT_TRUE(form->isVisible());
}

struct RateCase {
    double rate;
    const char* text;
    // Worked case: 49.6 fills 0.496 of the width, so a 200-pixel bar is filled up to pixel 99.
    double filledShare; // of the bar's width; 0: nothing filled
};

// Names each parameterised case in gtest output by its rate alone.
void PrintTo(const RateCase& c, std::ostream* os)
{
    *os << "rate " << c.rate;
}

class RatePictureTest : public MessageFormTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RatePictureTest, FillsUpToTheRateAndShowsTheWholePercentage)
{
    const RateCase& c = GetParam();
    form->Disp_ProgressRatio(c.rate, QStringLiteral("Be downloading it"), QStringLiteral("Kelvarin Control"));
    RatePicture& bar = Bar();
    EXPECT_EQ(bar.rateText(), QString::fromLatin1(c.text));
    EXPECT_EQ(bar.accessibleDescription(), QString::fromLatin1(c.text));

    SavePicture(*form, QStringLiteral("MessageForm_%1").arg(c.rate));
    const QImage picture = bar.grab().toImage();
    const int y = 1; // above the centred text
    // For 0.0 and 0.6, filledEnd is 0, so only the "after it" and last-pixel checks run.
    const int filledEnd = static_cast<int>(picture.width() * c.filledShare);
    const QColor bar_colour = RatePicture::BarColour();
    const QColor background = bar.palette().color(QPalette::Button);
    // Sampling two pixels before and one after the boundary keeps clear of the pixel that rounding
    // could put on either side.
    if (filledEnd > 1) {
        EXPECT_EQ(picture.pixelColor(filledEnd - 2, y), bar_colour) << "inside the filled part";
    }
    if (c.filledShare < 1.0) {
        EXPECT_EQ(picture.pixelColor(filledEnd + 1, y), background) << "after it";
    }
    // The last pixel is the bar colour only when the whole bar is filled, as for 100.
    EXPECT_EQ(picture.pixelColor(picture.width() - 1, y), c.filledShare >= 1.0 ? bar_colour : background);
}

// 0.6 shows "1%" once rounded, yet it fills too little of the bar to colour a sampled pixel.
INSTANTIATE_TEST_SUITE_P(Rates, RatePictureTest,
                         ::testing::Values(RateCase{0.0, "0%", 0.0}, RateCase{0.6, "1%", 0.0},
                                           RateCase{49.6, "50%", 0.496}, RateCase{100.0, "100%", 1.0}));

} // namespace
