/*
 * Tells the user what an issue came to: nothing for Issued, Declined or Closed, a warning built
 * from the reason for NotRecorded, and an error with the outcome's own message for Refused, Failed
 * and Unrecordable.
 */
#include "printing/OutcomeMessages.h"

#include "desktop/MessageBoxes.h"
#include "issuing/OrderRecording.h"

namespace OutcomeMessages {

void show(QWidget *parent, const IssueOutcome &outcome)
{
    switch (outcome.kind) {
    case IssueOutcome::Kind::Issued:
    case IssueOutcome::Kind::Declined:
    case IssueOutcome::Kind::Closed:
        return;
    case IssueOutcome::Kind::NotRecorded:
        MessageBoxes::warning(parent, OrderRecording::notRecordedText(outcome.message));
        return;
    case IssueOutcome::Kind::Refused:
    case IssueOutcome::Kind::Failed:
    case IssueOutcome::Kind::Unrecordable:
        MessageBoxes::showError(parent, outcome.message);
        return;
    }
}

} // namespace OutcomeMessages
