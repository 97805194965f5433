// The scripted message box is what every screen test relies on to notice a
// question it did not expect, and an expected one that never came.
#include "support/fakes.h"
#include "support/test_main.h"

class tst_fakes : public QObject {
    Q_OBJECT
private slots:
    void answers_in_turn();
    void unanswered_question_fails();
    void answer_left_over_fails();
};

void tst_fakes::answers_in_turn()
{
    fake_prompts ask;
    ask.script = {answer::yes, answer::no};
    QCOMPARE(ask.message(nullptr, "a", "t", buttons::yes_no), answer::yes);
    QCOMPARE(ask.message(nullptr, "b", "t", buttons::ok), answer::ok);  // OK boxes take no answer
    QCOMPARE(ask.message(nullptr, "c", "t", buttons::yes_no), answer::no);
    QCOMPARE(ask.texts(), QStringList({"a", "b", "c"}));
    QVERIFY(ask.script.empty());
}

void tst_fakes::unanswered_question_fails()
{
    fake_prompts ask;
    QEXPECT_FAIL("", "a question nobody scripted must fail the test", Continue);
    const answer a = ask.message(nullptr, "消していいですか", "t", buttons::yes_no);
    QCOMPARE(a, answer::no);  // and nothing goes on
    QCOMPARE(int(ask.shown.size()), 1);
}

void tst_fakes::answer_left_over_fails()
{
    QEXPECT_FAIL("", "a scripted answer never used must fail the test", Continue);
    {
        fake_prompts ask;
        ask.script = {answer::yes};
    }
    QVERIFY(true);
}

FUDEMARU_TEST_MAIN(tst_fakes)
#include "tst_fakes.moc"
