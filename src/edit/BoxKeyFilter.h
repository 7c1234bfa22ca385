#pragma once
#include <QObject>
#include <functional>

class QLineEdit;

// Lets a text box take only the characters a rule allows. Keys that type
// nothing (moving, Backspace, Enter, Escape, Tab, shortcuts) always pass.
class BoxKeyFilter : public QObject {
    Q_OBJECT
public:
    using Rule = std::function<bool(const QLineEdit* box, QChar c)>;
    BoxKeyFilter(QLineEdit* box, Rule rule);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Rule m_rule;
};
