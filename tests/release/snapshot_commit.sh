#!/bin/bash
# Prints a commit of the tree as it stands, for the release check to build
# from: HEAD where nothing has changed, else a commit of HEAD's tree with
# every change and every new file that git does not ignore, dated like HEAD
# (so that the builds from the tree and from the commit's archive write the
# same time). Nothing in the repository changes but a few new objects.
#   tests/release/snapshot_commit.sh SCRATCH_INDEX_FILE
set -euo pipefail
index=$1
cd "$(dirname "$0")/../.."
cp "$(git rev-parse --git-path index)" "$index"
GIT_INDEX_FILE=$index git add --all
tree=$(GIT_INDEX_FILE=$index git write-tree)
rm -f "$index"
if [ "$tree" = "$(git rev-parse 'HEAD^{tree}')" ]; then
  git rev-parse HEAD
  exit 0
fi
time="$(git log -1 --format=%ct) +0000"
GIT_AUTHOR_NAME=release-check GIT_AUTHOR_EMAIL=release-check@localhost GIT_AUTHOR_DATE=$time \
  GIT_COMMITTER_NAME=release-check GIT_COMMITTER_EMAIL=release-check@localhost GIT_COMMITTER_DATE=$time \
  git commit-tree "$tree" -p HEAD -m "The tree as the release check built it"
