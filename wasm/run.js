// run(words, inputs, also, parts): the command line's run of these words,
// as the native program gives it: {status, stdout, stderr, files}, files
// the contents of each file the run wrote (by the path it was given,
// relative to the run's own folder), as text. inputs, {name: text}, are
// files the run reads (a sections file), written into its folder first and
// not among its files. Each run has a fresh folder, /run, so that its files
// are the ones found there afterwards. also, {format: path} ({csv:
// "design.csv", json: "design.json"}), are formats the same run writes
// beside its table, each with every column. parts, [Uint8Array], are the
// bytes of every part of the run that workers made (runPart): the run
// takes their rows in place of making them.
//
// runPart(words, inputs, index, count): part `index` of `count` of the
// run's rows, made alone: {status, stdout, stderr, part}, part its bytes
// (a Uint8Array), or null where the study's rows are not shared out (or
// the run is refused: its status and message are then the run's).
(function () {
  const folder = "/run";
  const partsFolder = "/parts";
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
  const fresh = (path) => {
    if (FS.analyzePath(path).exists) {
      clear(path);
    } else {
      FS.mkdir(path);
    }
  };
  const words_ = (words) => {
    const list = new Module.Words();
    for (const word of words) list.push_back(String(word));
    return list;
  };
  const read = (path) => (FS.analyzePath(path).exists ? FS.readFile(path, { encoding: "utf8" }) : "");

  // The run in its fresh folder, its inputs written there first: what
  // call(words) returns, and the files the run wrote there.
  function inFolder(inputs, call) {
    fresh(folder);
    FS.chdir(folder);
    for (const name of Object.keys(inputs)) {
      FS.writeFile(folder + "/" + name, String(inputs[name]));
    }
    let status;
    try {
      status = call();
    } finally {
      FS.chdir("/");
    }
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
    return { status: status, stdout: read("/flaron-stdout"), stderr: read("/flaron-stderr"), files: files };
  }

  Module["run"] = function (words, inputs, also, parts) {
    inputs = inputs || {};
    also = also || {};
    parts = parts || [];
    fresh(partsFolder);
    const paths = new Module.Words();
    parts.forEach((bytes, i) => {
      const path = partsFolder + "/" + i;
      FS.writeFile(path, bytes);
      paths.push_back(path);
    });
    const list = words_(words);
    const pairs = new Module.Words();
    for (const format of Object.keys(also)) {
      pairs.push_back(format);
      pairs.push_back(String(also[format]));
    }
    try {
      return inFolder(inputs, () => Module.runWords(list, pairs, paths));
    } finally {
      list.delete();
      pairs.delete();
      paths.delete();
      clear(partsFolder);
    }
  };

  Module["runPart"] = function (words, inputs, index, count) {
    const list = words_(words);
    try {
      const result = inFolder(inputs || {}, () => Module.runPartWords(list, index, count));
      const path = "/flaron-part";
      result.part = FS.analyzePath(path).exists ? FS.readFile(path) : null;
      delete result.files;
      return result;
    } finally {
      list.delete();
    }
  };
})();
