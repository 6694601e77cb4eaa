// The record button in the bar: the desk records what the person does as a script that
// `olva play` replays, into its data directory, and says here where while it records.

const recordButton = document.getElementById('record');
const recordingNote = document.getElementById('recording');
let recordingFile = null;

function showRecording(file) {
  recordingFile = file;
  const recording = file !== null;
  recordButton.textContent = recording ? 'Stop recording' : 'Record';
  recordButton.setAttribute('aria-pressed', String(recording));
  document.body.classList.toggle('recording', recording);
  // The file's name says which recording it is; where it is, its title says.
  recordingNote.textContent = recording ? `Recording into ${file.split('/').pop()}` : '';
  recordingNote.title = recording ? file : '';
}

function switchRecording() { send('/api/record', { record: recordingFile === null }); }

function listenToRecordButton() {
  recordButton.addEventListener('click', switchRecording);
}
