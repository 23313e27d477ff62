// run(words, inputs, also): the command line's run of these words, as the native
// program gives it: {status, stdout, stderr, files}, files the contents of
// each file the run wrote (by the path it was given, relative to the run's
// own folder), as text. inputs, {name: text}, are files the run reads
// (a sections file), written into its folder first and not among its
// files. Each run has a fresh folder, /run, so that its files are the ones
// found there afterwards. also, {format: path} ({csv: "design.csv",
// json: "design.json"}), are formats the same run writes beside its
// table, each with every column.
Module["run"] = function (words, inputs, also) {
  inputs = inputs || {};
  also = also || {};
  const folder = "/run";
  const clear = (path) => {
    for (const name of FS.readdir(path)) {
      if (name === "." || name === "..") continue;
      const inside = path + "/" + name;
      if (FS.isDir(FS.stat(inside).mode)) {
        clear(inside);
        FS.rmdir(inside);
      } else {
        FS.unlink(inside);
      }
    }
  };
  if (FS.analyzePath(folder).exists) {
    clear(folder);
  } else {
    FS.mkdir(folder);
  }
  FS.chdir(folder);
  for (const name of Object.keys(inputs)) {
    FS.writeFile(folder + "/" + name, String(inputs[name]));
  }
  const list = new Module.Words();
  for (const word of words) list.push_back(String(word));
  const pairs = new Module.Words();
  for (const format of Object.keys(also)) {
    pairs.push_back(format);
    pairs.push_back(String(also[format]));
  }
  let status;
  try {
    status = Module.runWords(list, pairs);
  } finally {
    list.delete();
    pairs.delete();
  }
  const read = (path) => (FS.analyzePath(path).exists ? FS.readFile(path, { encoding: "utf8" }) : "");
  const files = {};
  const collect = (path, prefix) => {
    for (const name of FS.readdir(path)) {
      if (name === "." || name === "..") continue;
      const inside = path + "/" + name;
      if (FS.isDir(FS.stat(inside).mode)) {
        collect(inside, prefix + name + "/");
      } else if (!(prefix + name in inputs)) {
        // The program gives a new file the mode 0666 less the umask, and
        // the module's file system has no umask of its own to speak of.
        FS.chmod(inside, 0o644);
        files[prefix + name] = FS.readFile(inside, { encoding: "utf8" });
      }
    }
  };
  collect(folder, "");
  FS.chdir("/");
  return { status: status, stdout: read("/flaron-stdout"), stderr: read("/flaron-stderr"), files: files };
};
