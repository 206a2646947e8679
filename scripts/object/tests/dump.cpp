// dvot_dump: parses and checks object-test scripts the way dvoprepro does
// and prints the checked internal form, one node a line with its record.
//
//   dvot_dump [-q] [-nocheck] [-E n] script...
//
// -q prints nothing but the messages; -nocheck dumps the tree as parsed.
// Messages go to the standard error stream; the status is 0 when none was
// counted, else 1. Texts are shown between double quotes with \\, \", \n,
// \r and \t escaped.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "scripts/object/checker.h"
#include "scripts/object/dvot.h"
#include "scripts/object/errors.h"
#include "scripts/object/parser.h"

namespace {

std::string quoted(FiText text) {
  if (!text) return "null";
  std::string out = "\"";
  for (char c : *text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

std::string node_ref(const FiNode* node) {
  return node ? "#" + std::to_string(node->id) : std::string("null");
}

std::string words(const FiWord* word) {
  std::string out = "[";
  for (; word; word = word->next) {
    out += quoted(word->text);
    if (word->param) out += "=" + quoted(word->param);
    if (word->next) out += ", ";
  }
  return out + "]";
}

std::string refs(const FiNameRef* ref) {
  std::string out;
  for (; ref; ref = ref->next) {
    out += quoted(ref->name);
    if (ref->arguments) out += words(ref->arguments);
    out += "->" + node_ref(ref->target);
    if (ref->next) out += " . ";
  }
  return out;
}

std::string span(uint32_t fl, uint32_t fc, uint32_t ll, uint32_t lc) {
  return std::to_string(fl) + "." + std::to_string(fc) + "-" + std::to_string(ll) + "." +
         std::to_string(lc);
}

void dump(const FiNode* node, int indent) {
  for (; node; node = node->next) {
    std::string pad(size_t(indent) * 2, ' ');
    const char* kind = fi_kind_name(node->kind);
    std::printf("%s%s #%u sid=%u file=%d %s:%u span=%s depth=%d name=%s\n", pad.c_str(),
                kind ? kind : "?", node->id, node->sid, node->fileNo,
                node->where ? node->where->c_str() : "-", node->line,
                span(node->firstLine, node->firstColumn, node->lastLine, node->lastColumn).c_str(),
                node->depth, quoted(node->name).c_str());
    pad += "    ";
    if (auto* r = fi_rec<FiTestClassRec>(node))
      std::printf("%sparams=%s base=%s baseNode=%s\n", pad.c_str(),
                  r->params ? words(r->params).c_str() : "null",
                  r->base ? refs(r->base).c_str() : "null", node_ref(r->baseNode).c_str());
    if (auto* r = fi_rec<FiCheckPropertyRec>(node))
      std::printf("%sref=%s label=%s property=%s check=%s\n", pad.c_str(), refs(r->ref).c_str(),
                  quoted(r->label).c_str(), node_ref(r->property).c_str(),
                  span(r->checkFirstLine, r->checkFirstColumn, r->checkLastLine,
                       r->checkLastColumn)
                      .c_str());
    if (auto* r = fi_rec<FiCheckStubRec>(node))
      std::printf("%sstub=%s\n", pad.c_str(), node_ref(r->stub).c_str());
    if (auto* r = fi_rec<FiOnErrorRec>(node))
      std::printf("%saction=%d bypassName=%s bypassNode=%s\n", pad.c_str(), r->action,
                  quoted(r->bypassName).c_str(), node_ref(r->bypassNode).c_str());
    if (auto* r = fi_rec<FiValueRec>(node))
      std::printf("%s%s=%s\n", pad.c_str(), node->kind == TK_PRINT ? "args" : "params",
                  r->words ? words(r->words).c_str() : "null");
    if (auto* r = fi_rec<FiCallRec>(node))
      std::printf("%sref=%s proc=%s\n", pad.c_str(), refs(r->ref).c_str(),
                  node_ref(r->proc).c_str());
    if (auto* r = fi_rec<FiConditionRec>(node))
      std::printf("%sexpr=%s\n", pad.c_str(),
                  span(r->exprFirstLine, r->exprFirstColumn, r->exprLastLine, r->exprLastColumn)
                      .c_str());
    if (auto* r = fi_rec<FiCheckRec>(node))
      std::printf("%slabel=%s expr=%s check=%s\n", pad.c_str(), quoted(r->label).c_str(),
                  quoted(r->expr).c_str(),
                  span(r->checkFirstLine, r->checkFirstColumn, r->checkLastLine,
                       r->checkLastColumn)
                      .c_str());
    if (auto* r = fi_rec<FiRunElementRec>(node))
      std::printf("%spath=%s target=%s\n", pad.c_str(), refs(r->path).c_str(),
                  node_ref(r->target).c_str());
    if (auto* r = fi_rec<FiTransitionRec>(node))
      std::printf("%sfrom=%s to=%s fromNode=%s toNode=%s\n", pad.c_str(),
                  quoted(r->fromName).c_str(), quoted(r->toName).c_str(),
                  node_ref(r->fromNode).c_str(), node_ref(r->toNode).c_str());
    if (auto* r = fi_rec<FiStubRec>(node))
      std::printf("%ssignature=%s flag=%u\n", pad.c_str(), quoted(r->signature).c_str(), r->flag);
    dump(node->firstChild, indent + 1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool quiet = false, check = true;
  FiNode* root = dvot_begin_run();
  if (!root) return 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-q") == 0)
      quiet = true;
    else if (std::strcmp(argv[i], "-nocheck") == 0)
      check = false;
    else if (std::strcmp(argv[i], "-E") == 0 && i + 1 < argc)
      fi_compilation->maxErrors = uint32_t(std::strtoul(argv[++i], nullptr, 10));
    else
      fi_compilation->sources = fi_append_string(fi_compilation->sources, argv[i]);
  }
  if (check) {
    dvot_parse_and_check(root);
  } else {
    for (FiCell* source = fi_compilation->sources; source; source = source->next)
      parse_source_file(*static_cast<FiText>(source->value), root, false, nullptr);
  }
  if (!quiet) {
    for (FiSourceFile* file = fi_compilation->files; file; file = file->next)
      std::printf("file %d %s%s -> %s %s\n", file->fileNo, file->dir->c_str(),
                  file->baseName->c_str(), file->tsfName->c_str(), file->otsName->c_str());
    dump(root, 0);
  }
  std::fflush(stdout);
  const uint32_t count = ot_error_count;
  dvot_end_run(root);
  if (count) std::fprintf(stderr, "%u message(s)\n", count);
  return count ? 1 : 0;
}
