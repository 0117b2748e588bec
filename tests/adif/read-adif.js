// Prints the records of an ADIF file, as read by adif-parser-ts, as JSON.
// Usage: node read-adif.js PARSER_DIR FILE (PARSER_DIR: the adif-parser-ts package).
// Field lengths in the file count UTF-8 bytes, so the file is handed to the parser one byte
// per character and every value is decoded from UTF-8 afterwards.
const fs = require('fs');
const { AdifParser } = require(process.argv[2]);

const bytes = fs.readFileSync(process.argv[3]).toString('latin1');
const parsed = AdifParser.parseAdi(bytes);
const records = (parsed.records || []).map((record) =>
  Object.fromEntries(
    Object.entries(record).map(([field, value]) => [
      field,
      Buffer.from(value, 'latin1').toString('utf8'),
    ])
  )
);
process.stdout.write(JSON.stringify({ header: parsed.header || null, records }));
