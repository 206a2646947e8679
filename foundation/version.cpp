// Version ident of the tool foundation, printed by the ident printer.
namespace {
[[maybe_unused]] const char ident[] = "@(#) Kolvane foundation 1.0";
}
