// Which section to read: application, company, program, format and section.
#include "formedit/dialogue/description_list.h"
#include "formedit/dialogue/entries.h"
#include "formedit/editor/window.h"

namespace korvo {
namespace {

constexpr std::string_view kDebugCode = "QZMR";
constexpr int kDebugNoticeColumn = 25;

void toggle_debug_mode() {
  debug_mode() = !debug_mode();
  // Both texts are ten characters long, so the dashes cover the notice exactly when the mode is
  // switched off.
  print_text_at(kBottomRuleRow, kDebugNoticeColumn, Attr::high,
                debug_mode() ? "DEBUG Mode" : "----------");
}

// The steps type straight into editor_.company, while accepted_ holds the last company that
// passed. Comparing the two shows what has changed and lets an unfinished entry be undone.
class SectionSelection {
 public:
  explicit SectionSelection(Editor& editor) : editor_(editor), accepted_(editor.company) {}

  bool run() {
    SectionId& id = editor_.id;
    const FormEnd end = run_form({
        application_step(editor_.company, topic_of(EditorHelp::application),
                         {.field = kLayoutApplicationField,
                          .keeps_entry = true,
                          .prefills_company = false,
                          .accept = [this] { return accept_application(); },
                          .on_back = [] { blank_field(kLayoutApplicationField); }}),
        company_step(editor_.company, topic_of(EditorHelp::company),
                     {.field = kLayoutCompanyField,
                      .rule = CompanyRule::not_blank,
                      .accept = [this] { return accept_company(); },
                      .on_back = [] { blank_field(kLayoutCompanyField); }}),
        number_step(
            id.program, kProgramField, topic_of(EditorHelp::program),
            [&id] { return id.program >= 1 ? Move::next() : reject(); },
            [this] { editor_.file.close(); }),
        number_step(id.format, kFormatField, topic_of(EditorHelp::format),
                    [this] { return accept_format(); }),
        number_step(id.section, kSectionField, topic_of(EditorHelp::section),
                    [this] { return accept_section(); }),
    });
    // Drops a company that was typed but not accepted, also when the user steps back out.
    editor_.company = accepted_;
    return end == FormEnd::completed;
  }

 private:
  Move accept_application() {
    CompanyId& entered = editor_.company;
    // Tested before the application is compared, so the code never counts as a change of
    // application. The accepted one is put back and the question asked again.
    if (entered.application == kDebugCode) {
      toggle_debug_mode();
      entered.application = accepted_.application;
      return Move::again();
    }
    // A new application empties the company in both copies, so none is carried over from the old
    // application.
    if (entered.application != accepted_.application) accepted_ = entered = {entered.application};
    return Move::next();
  }

  Move accept_company() {
    // Program, format and section numbers belong to one company. They are kept as they are when
    // the same company is accepted again.
    if (editor_.company != accepted_) editor_.id = {};
    accepted_ = editor_.company;
    // The file is opened at this step because the format and section lists read its contents.
    // Stepping back from the program closes it again.
    return editor_.file.open(accepted_) == Result::ok ? Move::next() : Move::again();
  }

  Move accept_format() const {
    // Zero asks for the list of formats, after which the number is asked again.
    if (editor_.id.format != 0) return Move::next();
    list_formats(editor_.file.contents(), editor_.id.program, ListStyle::plain);
    return Move::again();
  }

  Move accept_section() const {
    // Zero lists the sections of the chosen program and format in the same way.
    if (editor_.id.section != 0) return Move::next();
    list_sections(editor_.file.contents(), editor_.id.program, editor_.id.format);
    return Move::again();
  }

  Editor& editor_;
  CompanyId accepted_;  ///< As against what is being typed.
};

}  // namespace

bool select_and_open_layout_file(Editor& editor) { return SectionSelection(editor).run(); }

}  // namespace korvo
